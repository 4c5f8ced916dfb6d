#pragma once
// The XML signature of a fiscal document: the signing layer or the XML reader
// fills the three values; the writer sets URI.
#include <string>

namespace quarv {

class TSignature {
public:
    std::string URI;
    std::string DigestValue;
    std::string SignatureValue;
    std::string X509Certificate;
};

}  // namespace quarv
