#version 330 core

// The texture as it is.
uniform sampler2D tex;
in vec2 uv;
out vec4 fragColor;

void main()
{
    fragColor = texture(tex, uv);
}
