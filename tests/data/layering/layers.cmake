# A small tree whose base/ includes app/ and whose widgets/ includes app/,
# neither of which they may reach.
set(HOLDARA_LAYER_base "")
set(HOLDARA_LAYER_app base)
set(HOLDARA_LAYER_widgets base)
set(HOLDARA_LAYER_ui app widgets)
