#version 330 core

// Quads with an opacity per vertex: texPosition is (u, v, alpha).
uniform mat4 projectionMatrix;
in vec3 texPosition;
in vec2 vertexPosition;
out vec3 texCoord;

void main()
{
    gl_Position = projectionMatrix * vec4(vertexPosition, 0.0, 1.0);
    gl_Position.z = (gl_Position.z + gl_Position.w) * 0.5;
    texCoord = texPosition;
}
