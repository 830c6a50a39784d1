#version 330 core

// Quads with a colour multiplier and offset per vertex.
uniform mat4 projectionMatrix;
in vec4 colorAdd;
in vec4 colorMul;
in vec2 texPosition;
in vec2 vertexPosition;
out vec4 addColor;
out vec4 mulColor;
out vec2 uv;

void main()
{
    gl_Position = projectionMatrix * vec4(vertexPosition, 0.0, 1.0);
    gl_Position.z = (gl_Position.z + gl_Position.w) * 0.5;
    addColor = colorAdd;
    mulColor = colorMul;
    uv = texPosition;
}
