#version 330 core

// The texture tinted by the colour, its rgb scaled by the colour's alpha.
uniform sampler2D tex;
in vec4 color;
in vec2 uv;
out vec4 fragColor;

void main()
{
    vec4 t = texture(tex, uv) * color;
    fragColor = vec4(t.rgb * color.a, t.a);
}
