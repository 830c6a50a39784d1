#version 330 core

// Tints the drawn area red to show it.
uniform sampler2D tex;
in vec2 uv;
out vec4 fragColor;

void main()
{
    fragColor = texture(tex, uv) + vec4(0.1, 0.0, 0.0, 0.1);
}
