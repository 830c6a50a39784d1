#version 330 core

// Multiplies the texture, premultiplies by the multiplier's alpha, then adds the offset scaled by alpha.
uniform sampler2D tex;
in vec4 addColor;
in vec4 mulColor;
in vec2 uv;
out vec4 fragColor;

void main()
{
    vec4 c = texture(tex, uv) * mulColor;
    c.rgb = c.rgb * mulColor.a;
    fragColor = c + addColor * c.a;
}
