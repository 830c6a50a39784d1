#version 330 core

// Shifts each row sideways by an amount that grows with v and swings with time (seconds).
uniform sampler2D tex;
uniform float time;

in vec2 uv;
out vec4 fragColor;

void main()
{
    float shift = uv.y * 0.003 * sin(6.0 * time) * sin(3.0 * time);
    fragColor = texture(tex, vec2(uv.x + shift, uv.y));
}
