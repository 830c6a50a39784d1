#version 330 core

// The texture lit by a second one, taking its alpha.
uniform sampler2D tex;
uniform sampler2D tex2;
in vec2 uv;
out vec4 fragColor;

void main()
{
    vec4 light = texture(tex2, uv);
    fragColor = vec4(texture(tex, uv).rgb * light.rgb, light.a);
}
