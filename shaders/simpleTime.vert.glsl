#version 330 core

// The same stage as simple_vert.
uniform mat4 projectionMatrix;
in vec2 texPosition;
in vec2 vertexPosition;
out vec2 uv;

void main()
{
    gl_Position = projectionMatrix * vec4(vertexPosition, 0.0, 1.0);
    gl_Position.z = (gl_Position.z + gl_Position.w) * 0.5;
    uv = texPosition;
}
