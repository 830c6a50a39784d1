#version 330 core

// A colour transform of SWF meshes: colorMul in 256ths, colorAdd in 255ths, then premultiplied.
uniform vec4 colorMul;
uniform vec4 colorAdd;
in vec4 color;
out vec4 fragColor;

void main()
{
    vec4 c = clamp(color * colorMul * 0.00390625 + colorAdd * 0.00392156886, 0.0, 1.0);
    fragColor = vec4(c.rgb * c.a, c.a);
}
