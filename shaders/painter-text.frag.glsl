#version 330 core

// Text: the texture's red channel is the glyph coverage.
uniform sampler2D tex;
in vec4 color;
in vec2 uv;
out vec4 fragColor;

void main()
{
    fragColor = vec4(color.rgb, texture(tex, uv).r * color.a);
}
