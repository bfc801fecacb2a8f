// Lists the native methods the stand-in classes declare, so the test can check that each one
// is exported under its JNI name.
package melodrift.test;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.List;

public final class NativeMethods {
    private NativeMethods() {}

    // "class/path method" a line.
    public static String list() throws ClassNotFoundException {
        String[] classes = {"com.qorv.gamesdk.core.engine.EngineAdapter", "Tools.FunctionLibrary",
                            "com.tjor.gamesdk.BaseSdk.BaseSdk"};
        List<String> lines = new ArrayList<>();
        for (String name : classes) {
            // Loading without initialising: the native library need not be there yet.
            Class<?> cls = Class.forName(name, false, NativeMethods.class.getClassLoader());
            for (Method method : cls.getDeclaredMethods()) {
                if (Modifier.isNative(method.getModifiers()))
                    lines.add(name.replace('.', '/') + " " + method.getName());
            }
        }
        return String.join("\n", lines);
    }
}
