#version 330 core

// The larger of texture and mask on each channel.
uniform sampler2D tex;
uniform sampler2D mask;
in vec2 uv;
in vec2 uv2;
out vec4 fragColor;

void main()
{
    fragColor = max(texture(tex, uv), texture(mask, uv2));
}
