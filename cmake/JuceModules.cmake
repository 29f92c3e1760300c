# Compiles the JUCE modules from Debian's juce-modules-source once, as two static
# libraries sharing one set of JUCE_* definitions:
#   juce_nogui - what the GUI-free core needs (core, events, audio formats, cryptography)
#   juce_gui   - graphics, components, audio devices and utilities for the application
find_package (JUCE 7.0.5 EXACT CONFIG REQUIRED)
find_package (PkgConfig REQUIRED)
pkg_check_modules (JUCE_CODECS REQUIRED IMPORTED_TARGET flac vorbisenc vorbisfile vorbis ogg zlib)
pkg_check_modules (JUCE_GUI_DEPS REQUIRED IMPORTED_TARGET freetype2 fontconfig alsa libpng libjpeg x11 xext)

set (JUCE_MODULES_DIR /usr/share/juce/modules)

add_library (juce_config INTERFACE)
target_include_directories (juce_config SYSTEM INTERFACE ${JUCE_MODULES_DIR})
target_compile_definitions (juce_config INTERFACE
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_DARK_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_JACK=1
    JUCE_ALSA=1
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_FLAC_CODE=0
    JUCE_INCLUDE_OGGVORBIS_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_PLUGINHOST_VST=0
    JUCE_PLUGINHOST_VST3=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_PLUGINHOST_AU=0
    JUCE_PLUGINHOST_ARA=0
    JUCE_USE_XRANDR=1
    JUCE_USE_XINERAMA=0
    JUCE_USE_XSHM=1
    JUCE_USE_XRENDER=0
    JUCE_USE_XCURSOR=1
    JUCE_MODULE_AVAILABLE_juce_core=1
    JUCE_MODULE_AVAILABLE_juce_events=1
    JUCE_MODULE_AVAILABLE_juce_data_structures=1
    JUCE_MODULE_AVAILABLE_juce_audio_basics=1
    JUCE_MODULE_AVAILABLE_juce_audio_formats=1
    JUCE_MODULE_AVAILABLE_juce_cryptography=1
    JUCE_MODULE_AVAILABLE_juce_graphics=1
    JUCE_MODULE_AVAILABLE_juce_gui_basics=1
    JUCE_MODULE_AVAILABLE_juce_gui_extra=1
    JUCE_MODULE_AVAILABLE_juce_audio_devices=1
    JUCE_MODULE_AVAILABLE_juce_audio_processors=1
    JUCE_MODULE_AVAILABLE_juce_audio_utils=1
    $<IF:$<CONFIG:Debug>,DEBUG=1;_DEBUG=1,NDEBUG=1>)

function (vantrell_juce_library name)
    set (sources)
    foreach (module IN LISTS ARGN)
        file (GLOB module_sources ${JUCE_MODULES_DIR}/${module}/${module}*.cpp)
        list (APPEND sources ${module_sources})
    endforeach ()
    add_library (${name} STATIC ${sources})
    target_link_libraries (${name} PUBLIC juce_config)
    # JUCE's own sources are not ours to keep warning-free.
    target_compile_options (${name} PRIVATE -w)
    set_target_properties (${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction ()

vantrell_juce_library (juce_nogui juce_core juce_events juce_data_structures
                       juce_audio_basics juce_audio_formats juce_cryptography)
target_link_libraries (juce_nogui PUBLIC PkgConfig::JUCE_CODECS Threads::Threads ${CMAKE_DL_LIBS} rt)

vantrell_juce_library (juce_gui juce_graphics juce_gui_basics juce_gui_extra
                       juce_audio_devices juce_audio_processors juce_audio_utils)
target_link_libraries (juce_gui PUBLIC juce_nogui PkgConfig::JUCE_GUI_DEPS)

if (VANTRELL_SANITIZE)
    # The undefined-behaviour checks are for our own code. JUCE's sources trip them in places we
    # can't change (left shifts of negative samples in the FLAC reader, memcmp on an empty block,
    # the GIF decoder of its built-in cursors), so JUCE keeps AddressSanitizer only.
    target_compile_options (juce_nogui PRIVATE -fno-sanitize=undefined)
    target_compile_options (juce_gui PRIVATE -fno-sanitize=undefined)
endif ()
