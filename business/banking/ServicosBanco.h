#pragma once
// The bank operations' screens and services, registered at start-up.
namespace quarv {
void RegistrarBanco();
}
