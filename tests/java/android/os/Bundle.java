// Stand-in for Android's Bundle: keeps the typed values in insertion order.
package android.os;

import java.util.ArrayList;
import java.util.List;

public final class Bundle {
    private final List<String> entries = new ArrayList<>();

    public void putInt(String key, int value) { entries.add(key + "=int:" + value); }
    public void putString(String key, String value) { entries.add(key + "=string:" + value); }
    public void putBoolean(String key, boolean value) { entries.add(key + "=bool:" + value); }
    public void putDouble(String key, double value) { entries.add(key + "=double:" + value); }

    @Override
    public String toString() { return "{" + String.join(", ", entries) + "}"; }
}
