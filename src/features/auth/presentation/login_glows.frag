#version 440
// The sign-in page's two glows over its background, in one opaque pass over the page.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 size;
    // Straight colours; a glow is (centre x, centre y, 1 / radius, alpha at the centre).
    vec4 base;
    vec4 firstTint;
    vec4 firstGlow;
    vec4 secondTint;
    vec4 secondGlow;
};

float strength(vec2 p, vec4 glow) {
    return glow.w * max(0.0, 1.0 - distance(p, glow.xy) * glow.z);
}

void main() {
    vec2 p = qt_TexCoord0 * size;
    vec3 c = mix(base.rgb, firstTint.rgb, strength(p, firstGlow));
    c = mix(c, secondTint.rgb, strength(p, secondGlow));
    fragColor = vec4(c, 1.0) * qt_Opacity;
}
