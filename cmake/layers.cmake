# The folders of src/ and, for each, the folders it may include besides
# itself: those its library links, directly (the check follows them down).
# Folders of src/core are named as their includes name them ("model", not
# "core/model"); the holdara program's src/app is "program". A folder missing
# here fails the check.
set(HOLDARA_LAYER_base "")
set(HOLDARA_LAYER_market "")
set(HOLDARA_LAYER_json base)
set(HOLDARA_LAYER_format json)
set(HOLDARA_LAYER_model format market)
set(HOLDARA_LAYER_net model)
set(HOLDARA_LAYER_store model)
set(HOLDARA_LAYER_fidelity net store)
set(HOLDARA_LAYER_quotes net store)
set(HOLDARA_LAYER_publicapi net store)
set(HOLDARA_LAYER_update net store)
set(HOLDARA_LAYER_web fidelity quotes publicapi update)
set(HOLDARA_LAYER_app web)
set(HOLDARA_LAYER_views model)
set(HOLDARA_LAYER_ui app views)
set(HOLDARA_LAYER_program ui)
set(HOLDARA_LAYER_widgets views store)
set(HOLDARA_LAYER_search views store)
set(HOLDARA_LAYER_cli app)
set(HOLDARA_LAYER_sim base)
# The web helper speaks to the core only through the protocol header in web/.
set(HOLDARA_LAYER_webview web)
