# Every dialog the backend builds from the templates (the about box, the
# design and alarm dialogs, the alarm notification) has the template's
# client size and each control at the template's place and size, in the
# dialog's own dialog units.
source "$SORIKA_WIN32_E2E_DIR/lib.sh"
start_xvfb
make_prefix
for id in 104 106 109 110; do
  probe check-template "$id" || fail "dialog $id is not as its template"
done
echo PASS
