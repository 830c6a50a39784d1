#version 330 core

// Red from the left, green from the centre, blue from the right.
uniform sampler2D tex;
uniform vec2 resolution;
in vec2 uv;
out vec4 fragColor;

void main()
{
    vec4 l = texture(tex, uv - resolution);
    vec4 c = texture(tex, uv);
    vec4 r = texture(tex, uv + resolution);
    fragColor = vec4(l.r, c.g, r.b, l.a + c.a + r.b);
}
