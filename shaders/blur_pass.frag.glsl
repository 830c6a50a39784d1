#version 330 core

// Eleven samples along dirInv averaged; the alpha of the centre.
uniform sampler2D tex;
uniform vec2 dirInv;
in vec2 uv;
out vec4 fragColor;

void main()
{
    const float offsets[11] = float[](0.0, 1.5, -1.5, 2.5, -2.5, 3.5, -3.5, 4.5, -4.5, 5.5, -5.5);
    vec3 sum = vec3(0.0);
    for (int k = 0; k < 11; ++k)
    {
        sum += texture(tex, uv + offsets[k] * dirInv).rgb;
    }
    fragColor = vec4(sum / 11.0, texture(tex, uv).a);
}
