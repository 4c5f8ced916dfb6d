#pragma once
// The older name of the access-key and text helpers used by the XML writers
// and readers (key validation, check digit and extractions, LimparTextoXml):
// one implementation serves both names.
#include "fiscal/dfe/REZoDFeUtil.h"
