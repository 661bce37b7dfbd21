#version 440
// A colour matrix over the whole window (colour-blind correction and night vision).
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    mat4 colorMatrix;
    vec4 colorOffset;
};
layout(binding = 1) uniform sampler2D source;

void main() {
    vec4 p = texture(source, qt_TexCoord0);
    // The matrix works on straight colours; the layer holds premultiplied ones.
    vec4 c = p.a > 0.0 ? vec4(p.rgb / p.a, p.a) : vec4(0.0);
    vec4 r = clamp(colorMatrix * c + colorOffset, 0.0, 1.0);
    fragColor = vec4(r.rgb * r.a, r.a) * qt_Opacity;
}
