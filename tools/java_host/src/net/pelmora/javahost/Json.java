// JSON texts for the recorded lines: everything outside printable ASCII as \\uXXXX escapes, so the
// lines read the same whatever the console's encoding.
package net.pelmora.javahost;

final class Json {
    private Json() {}

    static String quote(String text) {
        StringBuilder out = new StringBuilder("\"");
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            if (c == '"' || c == '\\') {
                out.append('\\').append(c);
            } else if (c < 0x20 || c > 0x7e) {
                out.append(String.format("\\u%04x", (int) c));
            } else {
                out.append(c);
            }
        }
        return out.append('"').toString();
    }

    static String value(Object value) {
        if (value instanceof String) return quote((String) value);
        if (value instanceof Float || value instanceof Double) return value.toString();
        return String.valueOf(value);
    }
}
