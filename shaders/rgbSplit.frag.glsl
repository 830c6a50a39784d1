#version 330 core

// Scan-line brightening that moves with time (seconds).
uniform sampler2D tex;
uniform float time;
in vec2 uv;
out vec4 fragColor;

void main()
{
    float wave = cos(300.5 * uv.y + time);
    float f = 1.0 + 0.2 * wave * wave;
    vec4 c = texture(tex, uv);
    fragColor = vec4(c.rgb * f, 2.0 * c.a + c.b);
}
