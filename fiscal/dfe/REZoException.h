#pragma once
// Exceptions of the fiscal-document layers.
//  - EREZoException: the general error of the fiscal utilities (strict code
//    conversions, schema names and the like).
//  - EREZoDFeException: the error of every fiscal-document component, request,
//    writer and reader; raised directly or through TREZoDFe::GerarException.
#include <exception>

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

// A tax authority that could not be reached: the connection (name, refusal,
// drop) or its time-out; the service may answer later.
class EREZoDFeExceptionRede : public EREZoDFeException {
public:
    using EREZoDFeException::EREZoDFeException;
};

// A send to a tax authority that ran out of time ("Connection Time Out").
class EREZoDFeExceptionTimeOut : public EREZoDFeExceptionRede {
public:
    using EREZoDFeExceptionRede::EREZoDFeExceptionRede;
};

// A signing refused because the certificate has expired (CertificadoExpirado,
// DFeSSL.h): no document was signed; the user must load a new certificate.
class EREZoDFeCertificadoExpirado : public EREZoDFeException {
public:
    using EREZoDFeException::EREZoDFeException;
};

// Whether the failure is a service that could not be reached (the layers'
// own, or the transport's): what a task run again later may get past, which
// a log tells as a warning.
bool FalhaDeComunicacao(const std::exception& e);

}  // namespace quarv
