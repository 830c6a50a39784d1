#version 330 core

// Half the glow over the base colour.
uniform sampler2D tex;
uniform sampler2D baseColor;
in vec2 uv;
out vec4 fragColor;

void main()
{
    fragColor = 0.5 * texture(tex, uv) + texture(baseColor, uv);
}
