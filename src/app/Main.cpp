/*
 * Entry point: the macro starts JUCE with RororApplication as its application.
 */
#include "app/RororApplication.h"

START_JUCE_APPLICATION (vantrell::RororApplication)
