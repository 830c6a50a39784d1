#version 330 core

// A brightness high pass.
uniform sampler2D tex;
in vec2 uv;
out vec4 fragColor;

void main()
{
    vec4 d = texture(tex, uv) - 1.0;
    float k = 0.333333 * ((2.0 - 6.0 * d.r * d.r) + (2.0 - 6.0 * d.g * d.g) + (2.0 - 6.0 * d.b * d.b)) + 0.6;
    fragColor = d + k;
}
