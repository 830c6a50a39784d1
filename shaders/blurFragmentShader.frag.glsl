#version 330 core

// Samples only the third blur coordinate.
uniform sampler2D tex;
in vec2 blurCoords[7];
out vec4 fragColor;

void main()
{
    fragColor = texture(tex, blurCoords[2]);
}
