# The launcher icons of the Android app, rendered from app_icon.svg into Android resource
# folders under ${TWINSTALKS_ANDROID_RES_DIR} (the Gradle build adds them to the app's
# resources). Included by assets/CMakeLists.txt: part of the assets target.
set(TWINSTALKS_ANDROID_RES_DIR "${CMAKE_BINARY_DIR}/android-res" CACHE INTERNAL "")
set(android_icon_source "${CMAKE_CURRENT_LIST_DIR}/app_icon.svg")
set(android_icon_tool "${CMAKE_SOURCE_DIR}/tools/appicon/android_icons.py")
set(android_icon_stamp "${ASSET_STAMPS}/android-icons.stamp")
add_custom_command(
  OUTPUT "${android_icon_stamp}"
  COMMAND "${CMAKE_COMMAND}" -E env PYTHONDONTWRITEBYTECODE=1
    "${TWINSTALKS_PYTHON3}" "${android_icon_tool}" --source "${android_icon_source}"
    --out "${TWINSTALKS_ANDROID_RES_DIR}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${android_icon_stamp}"
  DEPENDS "${android_icon_source}" "${android_icon_tool}"
  COMMENT "Rendering the Android launcher icons"
  VERBATIM)
list(APPEND asset_outputs "${android_icon_stamp}")
