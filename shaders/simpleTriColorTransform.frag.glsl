#version 330 core

// A colour transform of SWF meshes: colorMul in 256ths, colorAdd in 255ths. The vertex colour arrives
// premultiplied; the transform works on the straight colour, and the result is premultiplied once.
uniform vec4 colorMul;
uniform vec4 colorAdd;
in vec4 color;
out vec4 fragColor;

void main()
{
    vec3 straight = color.a > 0.0 ? color.rgb / color.a : vec3(0.0);
    vec4 c = clamp(vec4(straight, color.a) * colorMul * 0.00390625 + colorAdd * 0.00392156886, 0.0, 1.0);
    fragColor = vec4(c.rgb * c.a, c.a);
}
