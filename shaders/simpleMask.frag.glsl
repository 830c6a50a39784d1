#version 330 core

// The texture masked by its own alpha at the second coordinate.
uniform sampler2D tex;
in vec2 uv;
in vec2 uv2;
out vec4 fragColor;

void main()
{
    fragColor = texture(tex, uv) * texture(tex, uv2).a;
}
