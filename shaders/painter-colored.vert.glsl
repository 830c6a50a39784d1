#version 330 core

// Coloured meshes: passes the vertex colour.
uniform mat4 projectionMatrix;
in vec4 vertexColor;
in vec3 vertexPosition;
out vec4 color;

void main()
{
    gl_Position = projectionMatrix * vec4(vertexPosition, 1.0);
    gl_Position.z = (gl_Position.z + gl_Position.w) * 0.5;
    color = vertexColor;
}
