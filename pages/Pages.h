#pragma once

#include "PageDescription.h"

extern const PageDesc searchPage;
extern const PageDesc sendingPage;
extern const PageDesc copyingPage;
extern const PageDesc contactPage;
