#!/bin/sh
# Installs the bundled sample package silently with LEXINST.EXE in the demo's own Wine
# prefix, where stand-ins make VELM 34 and VELM 21 look installed and the reference host
# library carries out VELM 34's part, shows what the run left behind, then removes the
# product again with the installed removal tool and shows what is left.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
export WINEPREFIX="$build/demo-prefix"
. "$root/scripts/wine-env.sh"
bin="$build/bin"

section() { printf '\n== %s\n' "$1"; }
indent() { sed 's/\r$//; s/^/  /'; }
# Registry writes and reads of a 32-bit program, as the installer and the host see them.
reg32() { wine 'C:\windows\syswow64\reg.exe' "$@"; }
# Values of a key and its subkeys, one "key" heading then "name = data" lines.
show_key() {
    reg32 query "$1" /s 2>/dev/null | iconv -f CP932 -t UTF-8 | sed 's/\r$//' | awk '
        /^HKEY_/ { print; next }
        NF >= 3  { name = $1; type = $2; $1 = ""; $2 = ""; sub(/^  /, ""); print "    " name " = " $0 }
    ' | indent
}
# The same, or "(none)" when the key does not exist.
show_key_or_none() {
    if reg32 query "$1" >/dev/null 2>&1; then show_key "$1"; else echo "  (none)"; fi
}

echo "Preparing the demo Wine prefix (build/demo-prefix) ..."
"$root/scripts/wine-prefix.sh" create
drive_c="$WINEPREFIX/drive_c"

# The input method as the stand-ins fake it: its libraries in the 32-bit system folder,
# VELM 21 and 34 reported installed, VELM 34's installer library in its registered folder.
cp "$bin/velmlib.dll" "$bin/vmdelib.dll" "$drive_c/windows/syswow64/"
reg32 add 'HKCU\Software\VelmTest\vmdelib' /v Versions /t REG_SZ /d '21,34' /f >/dev/null
velm34="$drive_c/Program Files (x86)/Orvane/VELM34"
mkdir -p "$velm34"
cp "$bin/refhost/VELM34DL.DLL" "$velm34/"
reg32 add 'HKLM\Software\Orvane\Velm\SETUP\Folder' /v VELM34 /t REG_SZ \
    /d 'C:\Program Files (x86)\Orvane\VELM34' /f >/dev/null
# VELM's own folder, which the removal checks it may write to.
mkdir -p "$drive_c/Program Files (x86)/Orvane/VELM"
reg32 add 'HKLM\Software\Orvane\Velm\SETUP\Folder' /v VELM /t REG_SZ \
    /d 'C:\Program Files (x86)\Orvane\VELM' /f >/dev/null

# The package: its texts from demo/package, its dictionaries made now by the header builder.
package="$drive_c/velmdemo"
rm -rf "$package"
mkdir -p "$package"
cp "$root"/demo/package/* "$bin/LEXINST.EXE" "$package/"
wine "$bin/make_sample_package.exe" 'C:\velmdemo' >/dev/null

section "Package C:\\velmdemo"
(cd "$package" && ls) | tr '\n' ' ' | indent
echo
section "Running: LEXINST.EXE /S=demo.log   (VELM 21 and 34 installed)"
status=0
(cd "$package" && wine 'C:\velmdemo\LEXINST.EXE' '/S=demo.log') || status=$?
echo "  exit code: $status"
echo "  demo.log:  $(iconv -f CP932 -t UTF-8 "$package/demo.log" | sed 's/\r$//')"

section "Calls the input method's libraries received"
cat "$drive_c/windows/syswow64/hostcalls.log" "$velm34/hostcalls.log" 2>/dev/null | indent

section "Dictionary files now in the user folders"
appdata=$(find "$drive_c/users" -maxdepth 4 -type d -path '*AppData/Roaming' | head -n 1)
(cd "$appdata" && find Orvane -type f 2>/dev/null | sort) | indent

section "Dictionary sets and lists of the VELM 34 profile (current user)"
show_key 'HKCU\Software\Orvane\VELM\34.0\Profile'
section "Electronic dictionaries (current user)"
show_key 'HKCU\Software\Orvane\VELM\DRT\1.0'
section "Product record"
show_key 'HKLM\Software\Orvane\VELM\DUS'
uninstall_entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
uninstall_entry="$uninstall_entry\\{5A1C0E42-9B7D-4F36-A8E1-2D64C7B39F05}"
section "Removal tool's uninstall entry"
show_key "$uninstall_entry"

product_id=$(sed -n 's/^ProductID=//p' "$root/demo/package/SETUP.INI" | tr -d '\r')
tool='C:\Program Files (x86)\Orvane\VELMDUS\LEXINST.EXE'
section "Removing: $tool /U /S /P=$product_id"
status=0
wine "$tool" /U /S "/P=$product_id" || status=$?
echo "  exit code: $status"

section "Dictionary files left in the user folders"
files=$(cd "$appdata" && find Orvane -type f 2>/dev/null | sort)
if [ -n "$files" ]; then echo "$files" | indent; else echo "  (none)"; fi
section "Dictionary sets and lists of the VELM 34 profile (current user)"
show_key_or_none 'HKCU\Software\Orvane\VELM\34.0\Profile'
section "Electronic dictionaries (current user)"
show_key_or_none 'HKCU\Software\Orvane\VELM\DRT\1.0'
section "Product records"
show_key_or_none 'HKLM\Software\Orvane\VELM\DUS'
section "Removal tool's uninstall entry"
show_key_or_none "$uninstall_entry"
section "Files scheduled for deletion at the next restart"
wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
    /v PendingFileRenameOperations 2>/dev/null | iconv -f CP932 -t UTF-8 | sed 's/\r$//' |
    sed -n 's/.*REG_MULTI_SZ *//p' | sed 's/\\0\\0/\n/g; s/\\0$//' | sed 's/^\\??\\//' |
    sed '/^$/d' | indent

"$root/scripts/wine-prefix.sh" stop
