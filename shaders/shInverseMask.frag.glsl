#version 330 core

// The texture where the mask is transparent.
uniform sampler2D tex;
uniform sampler2D mask;
in vec2 uv;
in vec2 uv2;
out vec4 fragColor;

void main()
{
    fragColor = texture(tex, uv) * (1.0 - texture(mask, uv2).a);
}
