#version 330 core

// Seven blur coordinates at fixed offsets along x; the centre last.
uniform mat4 projectionMatrix;
in vec2 texPosition;
in vec2 vertexPosition;
out vec2 blurCoords[7];

void main()
{
    gl_Position = projectionMatrix * vec4(vertexPosition, 0.0, 1.0);
    gl_Position.z = (gl_Position.z + gl_Position.w) * 0.5;
    blurCoords[0] = texPosition + vec2(-0.00018, 0.0);
    blurCoords[1] = texPosition + vec2(-0.0009, 0.0);
    blurCoords[2] = texPosition + vec2(-0.0035, 0.0);
    blurCoords[3] = texPosition + vec2(0.0035, 0.0);
    blurCoords[4] = texPosition + vec2(0.0009, 0.0);
    blurCoords[5] = texPosition + vec2(0.00018, 0.0);
    blurCoords[6] = texPosition;
}
