#version 330 core

// The texture times the opacity, on all four channels.
uniform sampler2D tex;
in vec3 texCoord;
out vec4 fragColor;

void main()
{
    fragColor = texture(tex, texCoord.xy) * texCoord.z;
}
