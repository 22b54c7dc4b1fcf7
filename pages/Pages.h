/*
 * Declares the four page descriptions that helpPages lists in tab order.
 */
#pragma once

#include "PageDescription.h"
#include "PageStyles.h"

extern const PageDesc searchPage;
extern const PageDesc sendingPage;
extern const PageDesc copyingPage;
extern const PageDesc contactPage;
