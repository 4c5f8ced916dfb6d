#pragma once
// Exceptions of the fiscal-document layers.
//  - EREZoException: the general error of the fiscal utilities (strict code
//    conversions, schema names and the like).
//  - EREZoDFeException: the error of every fiscal-document component, request,
//    writer and reader; raised directly or through TREZoDFe::GerarException.
#include "platform/rtl/Exception.h"

namespace quarv {

class EREZoException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class EREZoDFeException : public EREZoException {
public:
    using EREZoException::EREZoException;
};

// A send to a tax authority that ran out of time ("Connection Time Out").
class EREZoDFeExceptionTimeOut : public EREZoDFeException {
public:
    using EREZoDFeException::EREZoDFeException;
};

}  // namespace quarv
