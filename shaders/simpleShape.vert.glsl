#version 330 core

// Shapes with a colour per vertex carried in texPosition (r, g, b).
uniform mat4 projectionMatrix;
in vec3 texPosition;
in vec3 vertexPosition;
out vec3 color;

void main()
{
    gl_Position = projectionMatrix * vec4(vertexPosition, 1.0);
    gl_Position.z = (gl_Position.z + gl_Position.w) * 0.5;
    color = texPosition;
}
