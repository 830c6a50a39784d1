#version 330 core

// Two coordinate pairs: texPosition is (u, v, u2, v2).
uniform mat4 projectionMatrix;
in vec4 texPosition;
in vec2 vertexPosition;
out vec2 uv;
out vec2 uv2;

void main()
{
    gl_Position = projectionMatrix * vec4(vertexPosition, 0.0, 1.0);
    gl_Position.z = (gl_Position.z + gl_Position.w) * 0.5;
    uv = texPosition.xy;
    uv2 = texPosition.zw;
}
