// The Word engine's object model in one include: Application, Documents, Document, Range, Font,
// ParagraphFormat, Bookmarks, Fields, Paragraphs, PageSetup, Styles, Window, View, Selection and
// Find.
#pragma once

#include "office/word/application.h"
#include "office/word/bookmarks.h"
#include "office/word/document.h"
#include "office/word/errors.h"
#include "office/word/fields.h"
#include "office/word/find.h"
#include "office/word/font.h"
#include "office/word/page_setup.h"
#include "office/word/paragraph_format.h"
#include "office/word/paragraphs.h"
#include "office/word/range.h"
#include "office/word/selection.h"
#include "office/word/style_objects.h"
