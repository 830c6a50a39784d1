#version 330 core

// Seven blur coordinates, resolution apart; the centre last.
uniform mat4 projectionMatrix;
uniform vec2 resolution;
in vec2 texPosition;
in vec2 vertexPosition;
out vec2 blurCoords[7];

void main()
{
    gl_Position = projectionMatrix * vec4(vertexPosition, 0.0, 1.0);
    gl_Position.z = (gl_Position.z + gl_Position.w) * 0.5;
    vec2 r = resolution;
    blurCoords[0] = texPosition - 3.0 * r;
    blurCoords[1] = texPosition - 2.0 * r;
    blurCoords[2] = texPosition - r;
    blurCoords[3] = texPosition + r;
    blurCoords[4] = texPosition + 2.0 * r;
    blurCoords[5] = texPosition + 3.0 * r;
    blurCoords[6] = texPosition;
}
