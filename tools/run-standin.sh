#!/usr/bin/env bash
# Starts the stand-in manufacturer service (web service and FTP server) on 127.0.0.1 in the
# background and prints its addresses (web service, documents, FTP server, where each disc's upload
# lands) and the demo customer and project IDs.
#   --point-app       also sets the application's web service and documents addresses (settings
#                     keys "webserviceserver" and "documentserver") to the stand-in; run it while
#                     the application is closed.
#   --pid-file FILE   writes the service's process ID to FILE, for scripts that stop it later.
# Other arguments go to the service, e.g. --http-port 8080 for a fixed address.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
point_app=0
pid_file=""
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --point-app) point_app=1 ;;
        --pid-file) pid_file="$2"; shift ;;
        *) args+=("$1") ;;
    esac
    shift
done
state="$(mktemp -d "${TMPDIR:-/tmp}/vantrell-standin.XXXXXX")"
ready="$state/ready.json"

setsid /usr/bin/python3 "$here/standin/standin_service.py" --root "$state/root" --ready-file "$ready" ${args[@]+"${args[@]}"} \
    >"$state/service.log" 2>&1 </dev/null &
pid=$!
[ -z "$pid_file" ] || echo "$pid" > "$pid_file"

for _ in $(seq 200); do
    [ -f "$ready" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$state/service.log" >&2; echo "The stand-in service did not start." >&2; exit 1; }
    sleep 0.1
done
[ -f "$ready" ] || { echo "The stand-in service did not start in time." >&2; kill "$pid"; exit 1; }

settings="${XDG_CONFIG_HOME:-$HOME/.config}/Zamun_Vantrell_App/Zamun_Vantrell_App.settings"

/usr/bin/python3 - "$ready" "$pid" "$state" "$point_app" "$settings" <<'PY'
import json, os, sys
import xml.etree.ElementTree as ET
ready, pid, state = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
point_app, settings = sys.argv[4] == "1", sys.argv[5]
server = ready["server"]
print("Stand-in manufacturer service running (pid %s)" % pid)
print("  web server:  %s   (service %s/qvtutilities/QVTService.asmx/)" % (server, server))
for path in ready["documents"]:
    print("  document:    %s%s" % (server, path))
print("  FTP server:  127.0.0.1:%d, uploads land below %s/root/ftp/<FTP user>/<remote folder>" % (ready["ftp"], state))
for p in ready["projects"]:
    kind = "multi-disc set: disc N goes to <remote folder>/discN/" if p["multiDisc"] else "single disc"
    print("  demo customer ID: %-10s project ID: %-8s (%s)" % (p["customerID"], p["projectID"], kind))
first = ready["projects"][0]
print("Upload a fileset from the command line:")
print("  build/bin/vantrell upload FOLDER --customer %s --project %s --service-url %s"
      % (first["customerID"], first["projectID"], server))
if point_app:
    # The application's settings file: <PROPERTIES><VALUE name=".." val=".."/>...</PROPERTIES>.
    if os.path.isfile(settings):
        root = ET.parse(settings).getroot()
    else:
        # A new file: the application only writes its first-run defaults into a file that does
        # not exist yet, so they go in here, as the application would write them.
        root = ET.Element("PROPERTIES")
        for name, value in (("preroll", "10"), ("indexoffset", "10"), ("defaultpause", "150"),
                            ("defaulttablelayout", ""), ("lastMainWindowPos", ""), ("timedisplay", "1"),
                            ("audioDeviceState", "")):
            ET.SubElement(root, "VALUE", {"name": name, "val": value})
    for key in ("webserviceserver", "documentserver"):
        entry = next((e for e in root.findall("VALUE") if e.get("name") == key), None)
        if entry is None:
            entry = ET.SubElement(root, "VALUE", {"name": key})
        entry.set("val", server)
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    ET.ElementTree(root).write(settings, encoding="UTF-8", xml_declaration=True)
    print("The application now uses this web service and its documents (settings keys \"webserviceserver\" "
          "and \"documentserver\" in %s)" % settings)
else:
    print("Point the application at it: tools/run-standin.sh --point-app, or set the settings keys "
          "\"webserviceserver\" and \"documentserver\" to %s" % server)
print("Stop it with: kill %s; rm -rf %s" % (pid, state))
PY
