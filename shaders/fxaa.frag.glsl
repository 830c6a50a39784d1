#version 330 core

// Fast approximate anti-aliasing, compact form.
uniform sampler2D tex;
uniform vec2 screenSizeInv;
in vec2 uv;
out vec4 fragColor;

void main()
{
    vec2 s = screenSizeInv;
    vec3 weights = vec3(0.299, 0.587, 0.114);
    float nw = dot(texture(tex, uv + vec2(-s.x, -s.y)).rgb, weights);
    float ne = dot(texture(tex, uv + vec2(s.x, -s.y)).rgb, weights);
    float sw = dot(texture(tex, uv + vec2(-s.x, s.y)).rgb, weights);
    float se = dot(texture(tex, uv + vec2(s.x, s.y)).rgb, weights);
    float m = dot(texture(tex, uv).rgb, weights);
    vec2 d = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float r = max((nw + ne + sw + se) / 32.0, 1.0 / 128.0);
    d = clamp(d / (min(abs(d.x), abs(d.y)) + r), -8.0, 8.0) * s;
    vec3 a = 0.5 * (texture(tex, uv - d / 6.0).rgb + texture(tex, uv + d / 6.0).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(tex, uv - d / 2.0).rgb + texture(tex, uv + d / 2.0).rgb);
    float lb = dot(b, weights);
    float lowest = min(m, min(min(nw, ne), min(sw, se)));
    float highest = max(m, max(max(nw, ne), max(sw, se)));
    fragColor = vec4((lb < lowest || lb > highest) ? a : b, 0.0);
}
