#version 330 core

// The texture times one colour.
uniform sampler2D tex;
uniform vec4 colorMul;
in vec2 uv;
out vec4 fragColor;

void main()
{
    fragColor = texture(tex, uv) * colorMul;
}
