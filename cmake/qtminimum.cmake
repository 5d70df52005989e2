# The oldest Qt the program is built for: Debian 12's. What later releases
# add is asked for through qtcompat/, which names each difference once.
set(PELLMORA_QT_MINIMUM 6.4)
