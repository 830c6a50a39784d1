#version 330 core

// Images of the 2D graphics: passes colour and texture coordinate.
uniform mat4 projectionMatrix;
in vec2 texPosition;
in vec4 vertexColor;
in vec3 vertexPosition;
out vec4 color;
out vec2 uv;

void main()
{
    gl_Position = projectionMatrix * vec4(vertexPosition, 1.0);
    gl_Position.z = (gl_Position.z + gl_Position.w) * 0.5;
    color = vertexColor;
    uv = texPosition;
}
