#version 330 core

// The stage for simpleAlpha_frag with one opacity for the whole draw.
uniform mat4 projectionMatrix;
uniform float alpha;
in vec2 texPosition;
in vec2 vertexPosition;
out vec3 texCoord;

void main()
{
    gl_Position = projectionMatrix * vec4(vertexPosition, 0.0, 1.0);
    gl_Position.z = (gl_Position.z + gl_Position.w) * 0.5;
    texCoord = vec3(texPosition, alpha);
}
