#version 330 core

// An outline where the alpha changes between neighbours stepSize apart.
uniform sampler2D tex;
uniform vec2 stepSize;
uniform vec3 color;
in vec2 uv;
out vec4 fragColor;

void main()
{
    vec2 s = stepSize;
    float e = min(abs(texture(tex, uv + vec2(0.0, s.y)).a - texture(tex, uv - vec2(0.0, s.y)).a) +
                  abs(texture(tex, uv + vec2(s.x, 0.0)).a - texture(tex, uv - vec2(s.x, 0.0)).a), 1.0);
    fragColor = vec4(color * e, 0.5 * e);
}
